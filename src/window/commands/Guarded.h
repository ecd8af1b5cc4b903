#pragma once
// One step of a command: a step that fails is dropped, and the command goes on with the next.

#include <exception>
#include <utility>

namespace sarovend {

template <typename Step>
void guarded(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const std::exception&) {}
}

}  // namespace sarovend
