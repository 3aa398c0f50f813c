#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ReaderTick.h"

struct TReaderTimes {
    // How long the window's tick waits for the answer to the request it just handed over.
    std::chrono::milliseconds TickWait{10};
    // A request unanswered for longer than this makes the view stale.
    std::chrono::milliseconds StaleAfter{2000};
    std::chrono::milliseconds ReopenInterval{DefaultReopenInterval};
};

// The one thread that makes every file read of the tick, so that a share which stops
// answering holds up that thread alone. The window thread hands it one request at a time and
// takes each answer; it never waits longer than TickWait. Every call is the window thread's.
class TReaderThread {
public:
    // `answered` runs on the reader's thread whenever an answer is ready, also one that no
    // tick waits for any more; it must only pass the news on, as an event posted to the window.
    explicit TReaderThread(const TReaderTimes& times = {}, std::function<void()> answered = {});
    // Returns at once: a reader stuck in a read is left to the system, keeping what it owns.
    ~TReaderThread();
    TReaderThread(const TReaderThread&) = delete;
    TReaderThread& operator=(const TReaderThread&) = delete;

    // Kept for the next request that is handed over, ahead of what that request asks.
    void Open(const std::string& folder);
    void Invalidate(std::uint16_t task);

    // Once per tick: the answer that came in after an earlier tick stopped waiting for it;
    // otherwise, when the reader is free, hands it makeRequest() and waits up to TickWait
    // for its answer. Nothing when no answer is ready: the tick goes on without one.
    [[nodiscard]] std::optional<TTickAnswer> Tick(const std::function<TTickRequest()>& makeRequest);
    // The answer that came in after its tick stopped waiting, without handing anything over.
    [[nodiscard]] std::optional<TTickAnswer> TakeLateAnswer();

    // A request has been out for longer than StaleAfter.
    [[nodiscard]] bool Stale() const;
    // When the last answer was finished; the reader's start until the first one.
    [[nodiscard]] std::chrono::system_clock::time_point LastAnswer() const;

private:
    struct TShared;
    static void Work(const std::shared_ptr<TShared>& shared);
    [[nodiscard]] std::optional<TTickAnswer> TakeAnswer();

    TReaderTimes Times;
    std::shared_ptr<TShared> Shared;
    std::thread Worker;
    std::optional<std::string> OpenFolder;
    std::vector<std::uint16_t> Invalidated;
};
