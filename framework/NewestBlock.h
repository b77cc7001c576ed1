// Handing a window the newest of a stream of results that worker threads
// make faster than a slow window can take them.
//
// At most one result waits, and at most one message about it is on its
// way: a newer result replaces the one the window has not taken yet (it is
// freed; the window could not have shown it in time). The message goes out
// only when the window has nothing waiting and is not busy with a result;
// a result that comes while the window is busy waits for it without one,
// and the window collects it later by a means that does not crowd its
// queue (a timer: the system makes timer messages only when the thread's
// queue holds nothing else, so input and the window's other timers get
// their turn between two results).
//
//     slot.Put(window, WM_RESULT, std::move(result));   // any thread
//
//     void CPanel::OnResult() {                          // UI thread
//         std::unique_ptr<Result> r = slot.Take();       // null: none
//         ... show r ...
//         if (slot.Release())                            // a newer one waits
//             SetTimer(kCollect, USER_TIMER_MINIMUM);    // and Take it there
//     }
//
// The slot frees what it still holds when it is cleared or destroyed.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>

template <class T>
class NewestBlock {
public:
    NewestBlock() = default;
    NewestBlock(const NewestBlock&) = delete;
    NewestBlock& operator=(const NewestBlock&) = delete;
    ~NewestBlock() { Clear(); }

    // Any thread: `block` is the newest. Posts `message` (wParam, lParam 0)
    // to `window` when the window has none on its way and is not busy; a
    // block the window cannot be told of is freed.
    void Put(HWND window, UINT message, WPARAM wParam, std::unique_ptr<T> block)
    {
        std::unique_ptr<T> older;
        {
            std::lock_guard<std::mutex> hold(lock_);
            older = std::move(newest_);
            newest_ = std::move(block);
            if (state_ == Idle && newest_) {
                // PostMessage queues and returns: it waits for no thread.
                if (window && ::PostMessageW(window, message, wParam, 0))
                    state_ = Told;
                else
                    older = std::move(newest_);
            }
        }
    }

    // The window: the newest block, now the caller's (null when none). The
    // window is busy with it until Release.
    std::unique_ptr<T> Take()
    {
        std::lock_guard<std::mutex> hold(lock_);
        state_ = Busy;
        return std::move(newest_);
    }

    // The window is done with what it took. true when a newer block came
    // meanwhile: it waits, told of, for the window to collect it (Take).
    bool Release()
    {
        std::lock_guard<std::mutex> hold(lock_);
        state_ = newest_ ? Told : Idle;
        return state_ == Told;
    }

    // Frees what waits; the next block is told of afresh (a message lost
    // with its window, or taken off the queue, leaves nothing waiting).
    void Clear()
    {
        std::unique_ptr<T> dropped;
        std::lock_guard<std::mutex> hold(lock_);
        dropped = std::move(newest_);
        state_ = Idle;
    }

    // A block waits (tests).
    bool Waiting() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return newest_ != nullptr;
    }

private:
    enum State { Idle, Told, Busy };
    // Guards the waiting block and the state, between the workers that put
    // blocks and the window that takes them.
    mutable std::mutex lock_;
    std::unique_ptr<T> newest_;
    State state_ = Idle;
};
