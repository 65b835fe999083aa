/*
 * Defines the four trace categories the header declares; QtWarningMsg leaves their debug and info
 * messages off by default.
 */
#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcLink, "lumo.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcProtocol, "lumo.protocol", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPages, "lumo.pages", QtWarningMsg)
Q_LOGGING_CATEGORY(lcControls, "lumo.controls", QtWarningMsg)
