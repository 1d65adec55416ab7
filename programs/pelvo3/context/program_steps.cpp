#include "programs/pelvo3/context/program_steps.h"

namespace pelvo3 {

void PartSteps::Join(cycles::HookList& list, int rank, std::string name, std::function<void()> work) {
    auto hook = std::make_unique<cycles::ListedHook>();
    hook->Attach(list, rank, std::move(name), std::move(work));
    hooks_.push_back(std::move(hook));
}

}  // namespace pelvo3
