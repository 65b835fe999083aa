#pragma once

// What every shared component of a channel page reads of its page.

#include <functional>

class CAudioData;
class QWidget;

struct SPageContext
{
    QWidget *page = nullptr;      // the window holding the component's controls
    CAudioData *model = nullptr;  // the application's one model, not owned
    std::function<int()> channel; // the page's model channel now, read at every routine and copy
};
