#include "stream.h"

// Static, not in run_dialogue's frame: the stack clash probes would touch
// every page of 128 KiB of buffers on each run, where a record uses a few
// hundred bytes of them; a static buffer's pages are touched only as far as
// they are used. Made at compile time, so that nothing clears them at
// start-up either. In a file of their own, so that the static program links
// them after the C library, whose variables then share the page that its
// data starts on, which every run touches anyway, instead of one past the
// buffers (packaging/static/static.cmake).
constinit BufferedStreams standard_streams{};
