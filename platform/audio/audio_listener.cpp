#include "platform/audio/audio_listener.h"
