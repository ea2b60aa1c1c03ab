// Symbol visibility of the platform library: everything is hidden unless marked.
#pragma once

#define ONDRIX_API __attribute__((visibility("default")))
#define ONDRIX_EXTERN_C extern "C" __attribute__((visibility("default")))
