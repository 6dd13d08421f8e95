#pragma once

namespace Dravnel::Core
{

class Inform;

/// What the found-offer sink wakes after every addition: the main window's pop-up notifier,
/// or this base, which serves until the notifier is registered.
///
/// Contract for a window implementation: `ShowInformer` is called on the thread that added
/// to the sink, usually a worker, while the sink holds its lock. It must not touch a window
/// there and must not wait for the main thread: it queues a show request on itself
/// (`wxQueueEvent` is safe from any thread; making a `wxWeakRef` there is not) and does the
/// window work, including reading and marking the queue, on the main thread. The sink
/// deletes it under the same lock, so no request is queued on a deleted informer.
class IInformer
{
public:
    /// Serves `Inform::GetInstance()`.
    IInformer();
    virtual ~IInformer() = default;
    IInformer(const IInformer&) = delete;
    IInformer& operator=(const IInformer&) = delete;

    /// The base logs and empties the pending error, or else the pending information, or
    /// else marks every batch shown. Texts are logged as they are, never as a format.
    virtual void ShowInformer();

protected:
    /// The sink served; not owned.
    Inform* m_inform;
};

} // namespace Dravnel::Core
