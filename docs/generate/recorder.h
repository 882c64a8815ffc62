// What an accessor call of the item table reached: the generator compiles
// the table's source with every accessor name defined as a call of
// accessor_called, so running a row's getter or setter names its accessor
// instead of touching a store.
#ifndef VORN_DOCS_GENERATE_RECORDER_H
#define VORN_DOCS_GENERATE_RECORDER_H

namespace vorn::docgen {
void accessor_called(const char *name);
} // namespace vorn::docgen

#define VORN_DOCGEN_CALL(name) (::vorn::docgen::accessor_called(#name), 0u)

#endif
