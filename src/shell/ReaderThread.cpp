#include "ReaderThread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

// Everything the worker touches lives here, owned by both threads, so that a worker left
// behind in a read never finds it freed.
struct TReaderThread::TShared {
    TShared(std::chrono::milliseconds reopenInterval, std::function<void()> answered)
        : Reader(reopenInterval), Answered(std::move(answered))
    {
    }

    std::mutex Lock;
    std::condition_variable Changed;
    // Handed over and not yet taken up by the worker.
    std::optional<TTickRequest> Request;
    // Finished and not yet taken by the window.
    std::optional<TTickAnswer> Answer;
    // From the hand-over of a request to the end of its answer.
    bool InFlight = false;
    bool Stopping = false;
    std::chrono::steady_clock::time_point HandedOver;
    std::chrono::system_clock::time_point LastFinishedAt = std::chrono::system_clock::now();
    // The worker's alone.
    TTickReader Reader;
    // Called with the lock held and only while not Stopping, so never after the owner is gone.
    std::function<void()> Answered;
};

TReaderThread::TReaderThread(const TReaderTimes& times, std::function<void()> answered)
    : Times(times), Shared(std::make_shared<TShared>(times.ReopenInterval, std::move(answered))), Worker(Work, Shared)
{
}

TReaderThread::~TReaderThread()
{
    bool reading = false;
    {
        const std::lock_guard guard(Shared->Lock);
        Shared->Stopping = true;
        reading = Shared->InFlight && !Shared->Request;
    }
    Shared->Changed.notify_all();
    if (reading)
        Worker.detach();
    else
        Worker.join();
}

void TReaderThread::Work(const std::shared_ptr<TShared>& shared)
{
    std::unique_lock lock(shared->Lock);
    while (true) {
        shared->Changed.wait(lock, [&] { return shared->Stopping || shared->Request; });
        if (shared->Stopping)
            return;
        const TTickRequest request = std::move(*shared->Request);
        shared->Request.reset();
        lock.unlock();
        TTickAnswer answer = shared->Reader.Run(request);
        lock.lock();
        shared->LastFinishedAt = answer.Finished;
        shared->Answer = std::move(answer);
        shared->InFlight = false;
        shared->Changed.notify_all();
        if (shared->Answered && !shared->Stopping)
            shared->Answered();
    }
}

void TReaderThread::Open(const std::string& folder)
{
    OpenFolder = folder;
    // An open starts every task afresh, as it did on the window thread: an invalidation made
    // before it counts no more, one made after it does.
    Invalidated.clear();
}

void TReaderThread::Invalidate(std::uint16_t task)
{
    Invalidated.push_back(task);
}

std::optional<TTickAnswer> TReaderThread::Tick(const std::function<TTickRequest()>& makeRequest)
{
    {
        const std::lock_guard guard(Shared->Lock);
        if (Shared->Answer || Shared->InFlight)
            return TakeAnswer();
    }
    // Only this thread hands requests over, so the reader stays free meanwhile.
    TTickRequest request = makeRequest();
    if (OpenFolder)
        request.OpenFolder = std::exchange(OpenFolder, std::nullopt);
    request.Invalidated.insert(request.Invalidated.begin(), Invalidated.begin(), Invalidated.end());
    Invalidated.clear();

    std::unique_lock lock(Shared->Lock);
    Shared->Request = std::move(request);
    Shared->InFlight = true;
    Shared->HandedOver = std::chrono::steady_clock::now();
    Shared->Changed.notify_all();
    Shared->Changed.wait_for(lock, Times.TickWait, [&] { return Shared->Answer.has_value(); });
    return TakeAnswer();
}

std::optional<TTickAnswer> TReaderThread::TakeLateAnswer()
{
    const std::lock_guard guard(Shared->Lock);
    return TakeAnswer();
}

// With the lock held.
std::optional<TTickAnswer> TReaderThread::TakeAnswer()
{
    std::optional<TTickAnswer> answer = std::move(Shared->Answer);
    Shared->Answer.reset();
    return answer;
}

bool TReaderThread::Stale() const
{
    const std::lock_guard guard(Shared->Lock);
    return Shared->InFlight && std::chrono::steady_clock::now() - Shared->HandedOver > Times.StaleAfter;
}

std::chrono::system_clock::time_point TReaderThread::LastAnswer() const
{
    const std::lock_guard guard(Shared->Lock);
    return Shared->LastFinishedAt;
}
