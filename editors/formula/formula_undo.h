// Undo of formula edits: records of what an edit did to the part tree (a
// part added, a part deleted with the container and the part it stood
// before, a part's look changed), the group of one command, and the stack
// of a controller, which keeps at most 1000 entries. Undo pops the newest
// entry and undoes it, a group's records newest first; there is no redo.
#pragma once

#include <list>
#include <memory>
#include <vector>

class CEPart;
class CEContainer;
class CECaretManager;
class CZpUndoContainer;

class CZpUndoPart {
  public:
    virtual ~CZpUndoPart();
    CZpUndoContainer* GetParent() const { return parent_; }
    virtual void CopyParentTo(CZpUndoPart* other);
    // Destroys the entry; it leaves its parent's list first.
    virtual void DeleteSelf();
    virtual int Undo(int argument);

  private:
    friend class CZpUndoContainer;
    CZpUndoContainer* parent_ = nullptr;
};

class CZpUndoContainer : public CZpUndoPart {
  public:
    explicit CZpUndoContainer(int limit = kDefaultLimit) : limit_(limit) {}
    ~CZpUndoContainer() override;
    static constexpr int kDefaultLimit = 1000;

    virtual void AddHead(CZpUndoPart* entry);
    virtual void AddTail(CZpUndoPart* entry);
    virtual void InsertBefore(CZpUndoPart* reference, CZpUndoPart* entry);
    virtual void InsertAfter(CZpUndoPart* reference, CZpUndoPart* entry);
    // Adds the entry; beyond the limit the oldest destroys itself.
    virtual void Push(CZpUndoPart* entry);
    // Takes the newest entry out (none when empty); the caller owns it.
    virtual CZpUndoPart* Pop();
    int Undo(int argument) override;
    int Count() const { return int(entries_.size()); }
    int Limit() const { return limit_; }

  private:
    friend class CZpUndoPart;
    void Remove(CZpUndoPart* entry);
    std::list<CZpUndoPart*> entries_;
    int limit_;
};

class CZpUndoManager : public CZpUndoContainer {
  public:
    // Undoes the newest entry: 0 when there is none, else its result.
    int Undo(int argument) override;
};

class CEUndoPart : public CZpUndoPart {
  public:
    CEUndoPart(CEPart* part, CECaretManager* caret) : parts_{part}, caret_(caret) {}

  protected:
    std::vector<CEPart*> parts_;
    CECaretManager* caret_;
};

class CEUndoAddPart : public CEUndoPart {
  public:
    CEUndoAddPart(CEPart* part, CECaretManager* caret) : CEUndoPart(part, caret) {}
    int Undo(int argument) override;
};

class CEUndoDeletePart : public CEUndoPart {
  public:
    CEUndoDeletePart(CEPart* part, CEContainer* container, CEPart* following, CECaretManager* caret)
        : CEUndoPart(part, caret), container_(container), following_(following) {}
    // A deleted part that was never put back is destroyed with the record.
    ~CEUndoDeletePart() override;
    int Undo(int argument) override;

  private:
    CEContainer* container_;
    CEPart* following_;
};

class CEUndoChangePart : public CEUndoPart {
  public:
    // The look snapshot is taken now, before the change.
    CEUndoChangePart(CEPart* part, CECaretManager* caret);
    ~CEUndoChangePart() override;
    int Undo(int argument) override;

  private:
    CEPart* look_ = nullptr;
};

class CEUndoContainer : public CZpUndoContainer {
  public:
    CEUndoContainer() : CZpUndoContainer(0) {}
    int Undo(int argument) override;
};
