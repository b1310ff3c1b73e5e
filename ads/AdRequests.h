#pragma once

namespace game {

// The two ways the game asks for a full-screen ad. Both do nothing when no ad manager is
// present (a scene started on its own) or when the slot's show switch is off, and neither
// reports back: the caller carries on at once and grants any reward itself.

// An interstitial slot: `maxFirst` set asks AppLovin MAX first, clear asks AdMob first.
void RequestSlotInterstitial(bool show, bool maxFirst);

// A reward slot: `rewarded` set asks for a rewarded video, clear for a MAX interstitial.
void RequestRewardSlot(bool show, bool rewarded);

} // namespace game
