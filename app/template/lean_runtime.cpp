// What the player template links instead of three heavy pieces of the C++
// runtime, about 90 KB of a 260 KB program, none of which a GUI program with
// no console can show:
//  - the verbose terminate handler, which prints the type of an uncaught
//    exception to the standard error (nowhere, here) with the name demangler
//    (46 KB) and then aborts: here it aborts at once;
//  - the runtime's throwing helpers: those of std::logic_error and
//    std::runtime_error pull in the exception classes with their strings, the
//    copy-on-write string and more (50 KB). The player catches none of those
//    exceptions (the only handler, in the block unpacker, takes std::bad_alloc),
//    so they could only end in the terminate handler: they abort at once. The
//    cheap ones, std::bad_alloc above all, are thrown as before.
// Definitions here take the place of the runtime's own when the static link
// resolves them, so the runtime's objects holding those are never pulled in.

#include <bits/functexcept.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }

void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }

}  // namespace std
