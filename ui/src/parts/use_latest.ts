// Keeps the last answer on screen while a newer one loads, so a reload
// after a change doesn't blank the page.

import { useEffect, useState } from "react";

export function useLatest<T>(data: T | undefined): T | undefined {
  const [kept, setKept] = useState<T | undefined>(data);
  useEffect(() => {
    if (data !== undefined) setKept(data);
  }, [data]);
  return data ?? kept;
}
