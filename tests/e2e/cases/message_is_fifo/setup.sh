# The message a FIFO that no one writes.
mkfifo MESSAGE.TXT
