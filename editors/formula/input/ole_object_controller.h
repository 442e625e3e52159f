// The tool that opens an embedded object of the formula (code 70). Formula
// parts with embedded objects are refused when they are read, so no
// embedded object is ever selected here: the tool says the object could
// not be made and hands over to the neutral tool.
#pragma once

#include "editors/tools/core/controller.h"

inline constexpr const char* kZcMsgObjectFailed =
    "ｵﾌﾞｼﾞｪｸﾄの作成に失敗しました。ｼｽﾃﾑ ﾚｼﾞｽﾄﾘにｵﾌﾞｼﾞｪｸﾄが登録されているか確認してください。";

class ZcEditOleObjectController : public ZcController {
  public:
    void Activate() override;
};
