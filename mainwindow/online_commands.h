// The main window's online commands with the real services: the web links and the upload.
#pragma once

#include <QWidget>

#include "mainwindow/upload.h"

namespace tamrie {

// The counts of the program in memory for the upload's statistics.
TProgramCounts CurrentProgramCounts();

// The upload's services over the network, the window and the person.
TUploadServices RealUploadServices(QWidget *window, IFtpUploader &ftp);

// Opens the web page of a menu item's tag: the service directory is asked, only a web address
// is opened, and a failure shows the status window's message.
void WebLinkClick(QWidget *owner, int tag);

// The upload command.
void UploadClick(QWidget *window);

} // namespace tamrie
