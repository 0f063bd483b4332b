# The import file on a device where every write fails (ENOSPC).
ln -sf /dev/full MAIL.IN
