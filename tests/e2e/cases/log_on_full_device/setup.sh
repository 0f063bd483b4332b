ln -sf /dev/full KEPSRV.LOG
