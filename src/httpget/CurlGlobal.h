#pragma once
// libcurl's process-wide initialisation, which is not safe to run from two threads at once.

namespace folion::httpget {

// Runs curl_global_init once for the process; later calls return its outcome. Thread-safe.
// The matching curl_global_cleanup runs when the library is unloaded (libcurl counts the pairs,
// so a host that uses libcurl itself keeps its own initialisation).
bool ensureCurlGlobalInit() noexcept;

}  // namespace folion::httpget
