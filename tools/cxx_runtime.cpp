// The little of the C++ runtime the tool uses, so that the tool links the
// rest of libstdc++ statically and needs only the library and libc at run
// time: the unit's flash has no room for libstdc++.so (2.3 MB on mipsel).
//
// The tool is built without exceptions, but libstdc++'s own string code and
// operator new throw, and linking them would bring in the whole exception
// runtime (unwinder, personality routine, the demangler of the verbose
// terminate handler): more than the tool's own code. So the string class is
// instantiated here, without exceptions, and the few throwing entry points it
// and the containers call are defined here: each ends the program, which is
// what an exception that nothing catches would have done.
#include <stdlib.h>

#include <new>
#include <string>

template class std::basic_string<char>;

namespace std {
void __throw_length_error(const char *) { abort(); }
void __throw_logic_error(const char *) { abort(); }
void __throw_out_of_range(const char *) { abort(); }
void __throw_out_of_range_fmt(const char *, ...) { abort(); }
void __throw_invalid_argument(const char *) { abort(); }
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
} // namespace std

void *operator new(size_t n)
{
    void *p = malloc(n != 0 ? n : 1);
    if (p == nullptr)
        abort();
    return p;
}
void *operator new[](size_t n) { return operator new(n); }
void *operator new(size_t n, const std::nothrow_t &) noexcept { return malloc(n != 0 ? n : 1); }
void *operator new[](size_t n, const std::nothrow_t &) noexcept { return malloc(n != 0 ? n : 1); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
void operator delete[](void *p, size_t) noexcept { free(p); }
