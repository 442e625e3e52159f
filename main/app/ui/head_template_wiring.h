// The print-head template commands of the main window: "プリントヘッドの
// テンプレート" (menu, bar and the head's context menu) opens the template
// dialog, whose 適用 puts the chosen template on the head under the caret;
// "テンプレートを保存する" keeps the head under the caret as a new template
// with its preview picture and then opens the dialog on it.
#pragma once

#include <filesystem>

class CMainFrame;
class DummyView;

void RegisterHeadTemplateCommands(CMainFrame& frame);

// The preview of the head block: the top of the page the view last drew the
// head on, down to 10.5 pt below the head, at the view's zoom, as a BMP
// file. Nothing is written for a block that is no head.
void SaveHeadPreview(DummyView& view, int block, const std::filesystem::path& file);
