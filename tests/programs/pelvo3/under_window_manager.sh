#!/bin/sh
# Runs a command on a 1920 x 1080 X server of its own under a window
# manager (openbox), as a bridge PC shows the program; both end with it.
set -u
exec xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
  sleep 1
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill $manager 2>/dev/null
  wait $manager 2>/dev/null
  exit $status
' under_window_manager "$@"
