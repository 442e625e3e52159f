// What the click-to-place tools share inside the tools library: the
// managers they reach and the making and letting go of a pending figure.
#pragma once

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"

namespace zc_place_tool {

inline ZcControllerManager& manager() {
    return *ZcControllerManager::GetInstance();
}

inline ZvViewManager& views() {
    return *ZvViewManager::GetInstance();
}

inline ZmObjectDatabase& database() {
    return *ZmModelManager::GetObjectDatabase();
}

template <class T>
T* create(int type) {
    return static_cast<T*>(zm_factory().CreateFigure(type));
}

// The pending figure let go (the tool's, never added).
template <class T>
void release(T*& figure) {
    if (figure && ZpSingleton<ZmModelManager>::Exists()) zm_factory().ReleaseObject(figure);
    figure = nullptr;
}

}  // namespace zc_place_tool
