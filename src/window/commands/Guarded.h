#pragma once
// One step of a command: a step that fails is told in the log and dropped, and the command goes
// on with the next.

#include <QtGlobal>

#include <exception>
#include <utility>

namespace sarovend {

template <typename Step>
void guarded(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const std::exception& error) {
        qWarning("A step of a command failed: %s", error.what());
    }
}

}  // namespace sarovend
