#pragma once

// Export macro of the common library. Symbols are hidden by default; what
// carries WUXCOMMON_API is the library's exported interface.
#if defined(_WIN32)
#  if defined(WUXCOMMON_BUILD)
#    define WUXCOMMON_API __declspec(dllexport)
#  else
#    define WUXCOMMON_API __declspec(dllimport)
#  endif
#else
#  define WUXCOMMON_API __attribute__((visibility("default")))
#endif
