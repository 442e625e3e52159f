// Observers of the figure editor: a sender keeps a list of receivers, objects
// that implement one small interface and registered themselves with it, and
// announces a change by calling one notification on each of them in the
// order they registered. The list owns none of its receivers and holds each
// at most once. A sender walks a copy of its list, so a receiver may add or
// remove receivers (itself included) while it is notified: the pass still
// reaches every receiver registered when it began, and one added during the
// pass hears first the next one.
#pragma once

#include <cstddef>
#include <vector>

class ZmObject;

class ZpEventReceiver {
  public:
    virtual ~ZpEventReceiver() = default;
};

class ZpEventReceiverList {
  public:
    virtual ~ZpEventReceiverList() = default;
    // Appends the receiver unless it is already in the list.
    void Add(ZpEventReceiver* r);
    // Removes the receiver's place, keeping the order of the others; nothing
    // when it is not in the list.
    void Remove(ZpEventReceiver* r);
    // A copy of the list, for one notification pass.
    std::vector<ZpEventReceiver*> GetReceivers() const { return receivers_; }
    size_t size() const { return receivers_.size(); }

    // Calls the notification on every receiver of the given interface, over
    // a copy of the list taken when the pass begins.
    template <class Receiver, class Call>
    void Notify(Call call) const {
        std::vector<ZpEventReceiver*> pass = GetReceivers();
        for (ZpEventReceiver* r : pass)
            if (auto* typed = dynamic_cast<Receiver*>(r)) call(*typed);
    }

  private:
    std::vector<ZpEventReceiver*> receivers_;
};

// The idle notification: the editor's application calls OnIdle on every
// registered window-event receiver whenever its message loop runs dry.
class ZpWindowEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnIdle() {}
};

// Changes of the drawing, sent by the object database: an object added; an
// object removed (once with the object, then once more without one after it
// has left the drawing); an object changed.
class ZmModelEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnObjectAdded(ZmObject* object) { (void)object; }
    virtual void OnObjectRemoved(ZmObject* object) { (void)object; }
    virtual void OnObjectChanged(ZmObject* object) { (void)object; }
    // Every object now in the drawing is about to be deleted and replaced
    // (an undo reloading a snapshot); receivers drop what they hold of them.
    virtual void OnDrawingReplacing() {}
};
