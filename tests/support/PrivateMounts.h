#pragma once

// Moves this thread, and every thread it starts afterwards, into a mount namespace of its own
// where mounts do not spread back: what a test mounts stays invisible to every other process
// and vanishes with this one, even when the test dies. True once that holds.
[[nodiscard]] bool PrivateMounts();
