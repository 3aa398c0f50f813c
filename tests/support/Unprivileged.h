#pragma once

#include <linux/capability.h>

// While it lives, permission bits bind this thread as they bind any user, also where the tests
// run as the superuser (as CI does): the capabilities that pass over them leave its effective
// set, to come back when it goes. A read-only file or folder then refuses the superuser too.
class TUnprivileged {
public:
    TUnprivileged();
    ~TUnprivileged();
    TUnprivileged(const TUnprivileged&) = delete;
    TUnprivileged& operator=(const TUnprivileged&) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[_LINUX_CAPABILITY_U32S_3]{};
};
