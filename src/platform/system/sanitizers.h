#pragma once

// ZQ_ADDRESS_SANITIZER is defined when the address sanitizer is built in. One compiler says so by
// a macro of its own, the other only as a feature.

#if defined(__SANITIZE_ADDRESS__)
#define ZQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_ADDRESS_SANITIZER 1
#endif
#endif
