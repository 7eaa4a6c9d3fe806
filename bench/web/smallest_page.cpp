// The smallest page of the browser edition's kind, which the benchmark
// weighs the page against: built by the page's own build with its flags,
// shell and script, it shows a line, waits for a key through the page's key
// path (a suspended wait, as the program's), says so and ends.
#include <emscripten.h>

namespace kal {

EM_JS(void, js_show_row, (int row, const char* text), { kalPage["showRow"](row, UTF8ToString(text)); });
EM_JS(void, js_wait_key, (), { return Asyncify.handleSleep(function(wakeUp) { kalPage["waitKey"](wakeUp); }); });

int key = 0;

}  // namespace kal

// Called by the page's key handler; 1 when the key was kept.
extern "C" EMSCRIPTEN_KEEPALIVE int kal_web_key(int code) {
  kal::key = code;
  return 1;
}

int main() {
  kal::js_show_row(1, "PRESS A KEY");
  while (kal::key == 0) kal::js_wait_key();
  kal::js_show_row(1, "A KEY CAME");
  return 0;
}
