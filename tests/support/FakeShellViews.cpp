/*
 * Records each shell step by name and throws at the one a test picks.
 */
#include "FakeShellViews.h"

#include "base/RuntimeFailure.h"

namespace fake {

void Shell::Step(const std::string& name) {
    steps.push_back(name);
    // rfind at position 0 tests for a prefix. An empty failingStep would match each name, so it is
    // ruled out first.
    if (!failingStep.empty() && name.rfind(failingStep, 0) == 0) {
        throw diag::RuntimeFailure{"Step failed", 5};
    }
}

}  // namespace fake
