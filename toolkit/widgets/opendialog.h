// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/filedialog.h"

// The file-open dialog.
class TOpenDialog : public TFileDialog
{
    Q_OBJECT

public:
    explicit TOpenDialog(QWidget *owner = nullptr);
};
