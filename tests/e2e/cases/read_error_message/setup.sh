# Every read of /proc/self/mem fails (EIO): a read error that root meets too.
ln -s /proc/self/mem MESSAGE.TXT
