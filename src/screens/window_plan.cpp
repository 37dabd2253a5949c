#include "screens/window_plan.h"

#include "platform/console.h"

TextWindow open_window(const WindowPlan& plan, ExitCode failure_code) {
  TextWindow window = wn_create(plan.style, plan.row, plan.column, plan.width, plan.height,
                                plan.attribute, plan.border_attribute);
  if (!window && plan.failure) {
    // The drawing stays in the kit, but the terminal's own screen comes back first, so that the
    // message is seen there and the shell is not left on the alternate screen.
    wn_release_display();
    console_out(plan.failure);
    end_run(failure_code);
  }
  return window;
}
