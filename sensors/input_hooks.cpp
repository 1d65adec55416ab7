#include "sensors/input_hooks.h"

namespace sensors {

InputHooks& Hooks() {
    static InputHooks* hooks = new InputHooks();
    return *hooks;
}

}  // namespace sensors
