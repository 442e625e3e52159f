// The editors' managers (the model manager, and above this library the
// controller and view managers) are one object each per process, made on
// first use and deleted at exit. The user-interface thread alone reaches
// them, so there is no locking.
#pragma once

#include <new>

template <class T>
class ZpSingleton {
  public:
    // The instance, created on the first call; null when it cannot be made.
    static T* GetInstance() {
        if (!instance_) instance_ = new (std::nothrow) T;
        return instance_;
    }
    // Whether the instance exists, without making it.
    static bool Exists() { return instance_ != nullptr; }
    // Deletes the instance and then clears the pointer (the exit processing,
    // and the tests between their cases). While its destructor runs the
    // instance is still the one GetInstance answers, so what it empties can
    // reach it without making a new one.
    static void Destroy() {
        delete instance_;
        instance_ = nullptr;
    }

  private:
    static inline T* instance_ = nullptr;
};
