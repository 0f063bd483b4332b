# Every read of /proc/self/mem fails (EIO): a read error that root meets too.
rm SATEL.DAT
ln -s /proc/self/mem SATEL.DAT
