// The tool's entry point: one application object, one main window.

#include "app/lumoaudio.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return theApp.InitInstance();
}
