#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Whether the calling thread may raise thread priorities (CAP_SYS_NICE in its
// effective set): tests that expect raised threads skip without it.
inline bool mayRaiseThreadPriority()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return ::syscall(SYS_capget, &header, data) == 0 &&
           (data[0].effective & (1u << CAP_SYS_NICE)) != 0;
}
