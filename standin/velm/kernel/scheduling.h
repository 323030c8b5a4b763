#pragma once

#include "kernel/values.h"

namespace standin {

class TaskQueue;

/// [any] The work that waits for each role.
TaskQueue& mainTasks();
TaskQueue& schedulerTasks();

/// [real-time] The host's time in milliseconds. One thread at a time sets it.
double currentTime();
void setCurrentTime(double milliseconds);

/// A time object of that length, for `time_getms`.
Owned<velm::object> makeTime(double milliseconds);

}  // namespace standin
