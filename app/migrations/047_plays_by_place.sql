-- A kept game's play-by-play holds each play's fields by place instead of
-- by name, and a play's runner moves as one flat list of three numbers a
-- move: the names were most of a long career's save. A text that is no
-- list of named plays stays as it was.
UPDATE games SET plays = (
  SELECT '[' || COALESCE(group_concat(json_array(
      p.value ->> 'inning', p.value ->> 'top', p.value ->> 'batter', p.value ->> 'pitcher',
      p.value ->> 'event', p.value ->> 'outs', p.value ->> 'runs', p.value ->> 'bases',
      p.value ->> 'pitches', p.value ->> 'zone',
      json('[' || COALESCE((SELECT group_concat((m.value ->> 'player') || ',' || (m.value ->> 'from')
                                                || ',' || (m.value ->> 'to'), ',')
                            FROM json_each(p.value, '$.moves') m), '') || ']')), ','), '') || ']'
  FROM json_each(games.plays) p)
WHERE plays IS NOT NULL AND json_valid(plays) AND json_type(plays, '$[0]') = 'object';
