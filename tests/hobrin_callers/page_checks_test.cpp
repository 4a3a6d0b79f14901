// The page is written in a later commit.
