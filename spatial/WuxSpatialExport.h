#pragma once

// Export macro of the spatial library. Symbols are hidden by default; what
// carries WUXSPATIAL_API is the library's exported interface.
#if defined(_WIN32)
#if defined(WUXSPATIAL_BUILD)
#define WUXSPATIAL_API __declspec(dllexport)
#else
#define WUXSPATIAL_API __declspec(dllimport)
#endif
#else
#define WUXSPATIAL_API __attribute__((visibility("default")))
#endif
