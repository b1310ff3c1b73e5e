#pragma once

#include "gameplay/TaskType.h"
#include "platform/core/reflection.h"

#include <string>
#include <string_view>

namespace game {

// One task of the chain, edited in the scene: the report that advances it, how many reports
// complete it (a gun task completes on its first report and ignores the count) and its text.
struct TaskData {
    TaskType taskType = TaskType::PickGun;
    int targetCount = 0;
    std::string taskDescription;
};

} // namespace game

template <> struct platform::RecordTraits<game::TaskData> {
    static constexpr std::string_view typeName = "TaskData";
    static void Describe(platform::RecordBuilder<game::TaskData>& b) {
        b.Field("taskType", &game::TaskData::taskType)
            .Field("targetCount", &game::TaskData::targetCount)
            .Field("taskDescription", &game::TaskData::taskDescription);
    }
};
