#pragma once

#include <QDialog>

// The results of a modal showing of the program's windows: 1 for OK, 2 for Cancel; the caller
// acts only on kModalOk. OK is Qt's QDialog::Accepted, which accept() gives, so that one
// comparison serves the program's windows and Qt's own dialogs alike. Cancel is 2, where Qt's
// reject() gives QDialog::Rejected (0); no caller tells them apart.
inline constexpr int kModalOk = QDialog::Accepted;
static_assert(kModalOk == 1, "OK is 1");
inline constexpr int kModalCancel = 2;
