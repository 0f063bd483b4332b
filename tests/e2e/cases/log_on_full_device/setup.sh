# The run log on a device where every write fails (ENOSPC).
ln -sf /dev/full KEPSRV.LOG
