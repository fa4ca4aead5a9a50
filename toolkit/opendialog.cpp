/*
 * Makes a file dialog for opening by passing its base QFileDialog::AcceptOpen.
 */
#include "toolkit/opendialog.h"

TOpenDialog::TOpenDialog(QWidget *owner) : TFileDialog(QFileDialog::AcceptOpen, owner)
{}
