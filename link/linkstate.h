#pragma once

// The link's state flags, in a header of their own: the pages and the window read them (above
// all g_connected, before they send) without the link half's header.

/// 1 from the completed read-all of a connection until its disconnection. Every device command,
/// batch and page tests it before it sends.
extern int g_connected;
/// 1 while the serial port object holds an open, configured port of a connection or probe.
extern int g_portOpen;
/// 1: the pump acts on every 8 ms tick (the all-scenes import), 0: on every tenth.
extern int g_fastPump;
/// 1 once a BT_CONNECT_DEVICE_EQ frame has been written in this run; never cleared.
extern int g_connectEqSent;
