// Part of both the factory-defaults test and its benchmark.
#ifndef VORN_BENCH_FACTORY_SEQUENCE_H
#define VORN_BENCH_FACTORY_SEQUENCE_H

namespace vorn::test {

// restore_default (full = false) or restore_default2 (full = true) as one
// setter call per step, with the routine's pauses and shell commands, outside
// any batch: every parameter-file set rewrites the image.
void one_set_at_a_time(bool full);

} // namespace vorn::test

#endif
