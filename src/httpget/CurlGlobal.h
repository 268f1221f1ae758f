#pragma once
// libcurl's process-wide initialisation, which is not safe to run from two threads at once.

namespace folion::httpget {

// Runs curl_global_init once for the process; later calls return its outcome. Thread-safe.
// The matching clean-up is left to process exit: a host may still hold clients when it unloads us.
bool ensureCurlGlobalInit() noexcept;

}  // namespace folion::httpget
